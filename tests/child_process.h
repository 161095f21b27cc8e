// Part of a test run in a process of its own, which the test may kill at any moment: on Linux a
// forked child, on Windows the test program started again with "--orvane-child=NAME ARGUMENT",
// which runs the child registered under NAME instead of the tests.
#ifndef ORVANE_TESTS_CHILD_PROCESS_H
#define ORVANE_TESTS_CHILD_PROCESS_H

#include <cstdint>
#include <string>

// A child's work: returns the process's exit code.
using ChildMain = int (*)(const std::string& argument);

// Registers a child under a name, at static initialisation: ORVANE_CHILD(Name) { body }
// defines int Name(const std::string& argument).
struct ChildRegistration {
    ChildRegistration(const char* name, ChildMain main);
};
#define ORVANE_CHILD(name)                                                                         \
    int name(const std::string& argument);                                                         \
    const ChildRegistration name##Registration(#name, name);                                       \
    int name(const std::string& argument)

// Runs the child that the command line asks for and returns its exit code; -1 when the
// program was not started as a child.
int RunChildIfAsked(int argc, char** argv);

class ChildProcess {
public:
    // What Wait returns for a child that Kill ended.
    static constexpr int kKilled = -1;

    // Starts the child registered under name; a failure to start fails the test.
    ChildProcess(const char* name, const std::string& argument);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess(); // kills a child still running

    bool Started() const;
    // Ends the child at once, as a crash would (SIGKILL, TerminateProcess).
    void Kill();
    // Waits for the child's end: its exit code, or kKilled.
    int Wait();

private:
    intptr_t process_ = -1;
    bool ended_ = false;
    [[maybe_unused]] bool killed_ = false; // read on Windows only
};

#endif
