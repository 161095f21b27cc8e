// The registry is a fixed table: children register during static initialisation, before main.
#include "tests/child_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

constexpr char kOption[] = "--orvane-child=";

struct Child {
    const char* name;
    ChildMain main;
};

// Both are initialised statically, before constructors in other source files run, so registrations
// may arrive in whatever order those files initialise.
Child children[16];
int childCount = 0;

ChildMain Find(const char* name) {
    for (int i = 0; i < childCount; ++i)
        if (std::strcmp(children[i].name, name) == 0)
            return children[i].main;
    return nullptr;
}

} // namespace

ChildRegistration::ChildRegistration(const char* name, ChildMain main) {
    if (childCount < static_cast<int>(sizeof children / sizeof children[0]))
        children[childCount++] = Child{name, main};
}

int RunChildIfAsked(int argc, char** argv) {
    // sizeof counts the terminating zero, so subtracting 1 compares just the 15 characters of the
    // prefix and leaves the child's name after it.
    if (argc < 2 || std::strncmp(argv[1], kOption, sizeof kOption - 1) != 0)
        return -1;
    const ChildMain main = Find(argv[1] + sizeof kOption - 1);
    // An unregistered name gives 2, not -1, so the caller does not go on to run the tests in a
    // process started as a child.
    return main == nullptr ? 2 : main(argc > 2 ? argv[2] : "");
}

#if defined(_WIN32)

ChildProcess::ChildProcess(const char* name, const std::string& argument) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, sizeof program);
    // With no separate program name passed to CreateProcessA, the quotes keep a program path with
    // spaces in one piece.
    std::string command =
        std::string("\"") + program + "\" " + kOption + name + " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        ADD_FAILURE() << "cannot start the child " << name << ": error " << GetLastError();
        return;
    }
    CloseHandle(info.hThread);
    process_ = reinterpret_cast<intptr_t>(info.hProcess);
}

ChildProcess::~ChildProcess() {
    if (!Started())
        return;
    if (!ended_) {
        Kill();
        Wait();
    }
    CloseHandle(reinterpret_cast<HANDLE>(process_));
}

void ChildProcess::Kill() {
    // killed_ is set only if the termination call succeeded; Wait needs both this flag and code
    // 255 to report kKilled.
    if (Started() && !ended_ && TerminateProcess(reinterpret_cast<HANDLE>(process_), 255))
        killed_ = true;
}

int ChildProcess::Wait() {
    if (!Started())
        return 2;
    const HANDLE process = reinterpret_cast<HANDLE>(process_);
    WaitForSingleObject(process, INFINITE);
    ended_ = true;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    // A child that exited on its own just before the kill keeps its own code.
    return killed_ && code == 255 ? kKilled : static_cast<int>(code);
}

#else

ChildProcess::ChildProcess(const char* name, const std::string& argument) {
    const ChildMain main = Find(name);
    if (main == nullptr) {
        ADD_FAILURE() << "no child " << name;
        return;
    }
    const pid_t child = fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return;
    }
    // _exit skips the exit handlers and buffered output inherited from the parent, which would
    // otherwise run or appear twice.
    if (child == 0)
        _exit(main(argument));
    process_ = child;
}

ChildProcess::~ChildProcess() {
    if (Started() && !ended_) {
        Kill();
        // Reaps the killed child, which would otherwise remain a zombie until the test program
        // ends.
        Wait();
    }
}

void ChildProcess::Kill() {
    // Once Wait has reaped the child, the system may give its process id to another process, so no
    // signal is sent after that.
    if (Started() && !ended_)
        kill(static_cast<pid_t>(process_), SIGKILL);
}

int ChildProcess::Wait() {
    if (!Started())
        return 2;
    int status = 0;
    while (waitpid(static_cast<pid_t>(process_), &status, 0) < 0 && errno == EINTR) {
    }
    ended_ = true;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        return kKilled;
    // Death by another signal follows the shell's convention: SIGSEGV (11) gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

#endif

bool ChildProcess::Started() const {
    return process_ != -1;
}
