// Running a piece of a test as another user: in a forked child that drops to the user's ids,
// so that permissions bind it even when the suite runs as the superuser.
#ifndef ORVANE_TESTS_OTHER_USER_H
#define ORVANE_TESTS_OTHER_USER_H

#ifndef _WIN32

#include <grp.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <vector>

// Users that exist nowhere else: numbers are all that permissions look at.
constexpr uid_t kAlice = 4101;
constexpr uid_t kBob = 4102;
constexpr gid_t kLab = 4200; // a group both belong to

// Runs body as user uid with primary group gid and the supplementary groups; returns what
// body returned (a failure message to print, or nullptr for success) as a bool. A child that
// cannot drop its privileges, or whose body fails, prints why.
template <class Body>
bool AsUser(uid_t uid, gid_t gid, std::initializer_list<gid_t> groups, Body body) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        const std::vector<gid_t> list(groups);
        if ((geteuid() == 0 && setgroups(list.size(), list.data()) != 0) ||
            setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0) {
            fprintf(stderr, "cannot become user %u\n", static_cast<unsigned>(uid));
            _exit(2);
        }
        const char* failure = body();
        if (failure != nullptr)
            fprintf(stderr, "as user %u: %s\n", static_cast<unsigned>(uid), failure);
        _exit(failure == nullptr ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

#endif

#endif
