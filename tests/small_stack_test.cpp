// Every exported function runs on a host thread of the smallest stack that threads get
// (PTHREAD_STACK_MIN, 16 KiB) with a few frames of the host's own below it: the library's
// file functions stream through fixed chunks and keep each large buffer in a frame of its own,
// so that none needs more than about 8 KiB.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits.h>
#include <pthread.h>
#include <string>
#include <vector>

#include "device_info/device_info.h"
#include "text/ltext.h"
#include "tests/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANE_SANITIZED_STACK 1 // the sanitizers' own frames and red zones take far more
#endif

namespace {

// PTHREAD_STACK_MIN: 16 KiB where the processor's signal frame is small enough.
size_t HostStack() {
    // The macro may expand to a run-time query instead of a constant, hence a function and a cast.
    // A size below this minimum would be refused by pthread_attr_setstacksize.
    const size_t least = static_cast<size_t>(PTHREAD_STACK_MIN);
    return least > 16 * 1024 ? least : 16 * 1024;
}

// Carries the call in and its result out through the single pointer that a thread function
// receives. It lives in the frame of OnSmallStack and only borrows the function.
struct Job {
    const std::function<bool()>* call;
    bool result;
};

// A host's frames between its thread's start and its call of the library: 1.5 KiB.
__attribute__((noinline)) bool HostFrames(int depth, const std::function<bool()>& call) {
    // volatile keeps the compiler from dropping the array or its accesses, so that each level
    // really takes its 512 bytes.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    const bool result = depth == 0 ? call() : HostFrames(depth - 1, call);
    // Reading the frame after the inner call keeps it in use until then, so the recursion can't
    // become a tail call that reuses one frame. It also reports a changed first byte as a failure.
    return result && frame[0] == static_cast<char>(depth);
}

void* RunJob(void* argument) {
    Job* job = static_cast<Job*>(argument);
    // Depth 2 gives the levels 2, 1 and 0, so three arrays of 512 bytes, 1536 in all, lie below
    // the call.
    job->result = HostFrames(2, *job->call);
    return nullptr;
}

// Runs call on a new thread with the small stack; a stack overflow ends the test process.
bool OnSmallStack(const std::function<bool()>& call) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    EXPECT_EQ(pthread_attr_setstacksize(&attributes, HostStack()), 0);
    Job job{&call, false};
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, RunJob, &job);
    // The attributes are read only while the thread is created, so they can go while it is still
    // running.
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(created, 0);
    // Without a thread there is nothing to join, and the handle holds no usable value.
    if (created != 0)
        return false;
    // The join must come before the return and before the result is read: the thread works on job
    // in this frame until it ends.
    pthread_join(thread, nullptr);
    return job.result;
}

TEST(SmallStack, EveryExportedFunctionRunsOnASixteenKibibyteThread) {
#ifdef ORVANE_SANITIZED_STACK
    GTEST_SKIP() << "sanitizer builds need far larger stacks";
#endif
    TempDir data;
    // The shared data folder of the lookup: PROGRAMDATA, the test host's text, Orvane.
    const std::string folder = (data.Path() / "OrvaneTestHost" / "Orvane").string();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/NRX7070 QX1.ini";
    data.Write("OrvaneTestHost/Orvane/NRX7070 QX1.ini",
               "[DeviceInfo]\r\nDeviceName=Probe\r\nDeviceID=12\r\nType=7\r\nNumIRanges=3\r\n"
               "MaxCurrent=2.5E-3\r\nMaxVoltage=10\r\n[IRange2]\r\nRangeMaxFreq=1e5\r\n"
               "[DeviceStrings]\r\nHelloStringCount=2\r\nHelloString0=first\r\n"
               "HelloString1=second\r\n" +
                   std::string(6000, ';') + "\r\n[Tail]\r\nT=1\r\n");
    ASSERT_EQ(setenv("PROGRAMDATA", data.Path().c_str(), 1), 0);
    const char* p = path.c_str();
    const std::string link = data.File("link.ini");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);

    struct Case {
        const char* name;
        std::function<bool()> call;
    } const cases[] = {
        {"OrvaneDeviceName",
         [p] {
             char name[128];
             return OrvaneDeviceName(p, name) == 0 && std::string(name) == "Probe";
         }},
        {"OrvaneType",
         [p] {
             int32_t v = 0;
             return OrvaneType(p, &v) == 0 && v == 7;
         }},
        {"OrvaneNumberIRanges",
         [p] {
             int32_t v = 0;
             return OrvaneNumberIRanges(p, &v) == 0 && v == 3;
         }},
        {"OrvaneMaxCurrent",
         [p] {
             float v = 0;
             return OrvaneMaxCurrent(p, &v) == 0 && v == 2.5e-3f;
         }},
        {"OrvaneMaxVoltage",
         [p] {
             float v = 0;
             return OrvaneMaxVoltage(p, &v) == 0 && v == 10;
         }},
        {"OrvaneMaxFreq",
         [p] {
             float v = 0;
             return OrvaneMaxFreq(p, 2, &v) == 0 && v == 1e5f;
         }},
        {"OrvaneMessage",
         [p] {
             char text[600];
             return OrvaneMessage(p, "Hello", text) == 0 && std::string(text) == "first\nsecond";
         }},
        {"OrvaneValue (after a long line, through a link)",
         [&link] {
             char value[256];
             return OrvaneValue(link.c_str(), "Tail", "T", "x", value) == 0 &&
                    std::string(value) == "1";
         }},
        {"OrvaneValue listing the key names (through a link)",
         [&link] {
             char value[256];
             return OrvaneValue(link.c_str(), "Tail", nullptr, "x", value) == 0 &&
                    std::string(value) == "T";
         }},
        {"OrvaneNumericValue",
         [p] {
             float v = 0;
             return OrvaneNumericValue(p, "DeviceInfo", "Type", "0", &v) == 0 && v == 7;
         }},
        {"OrvaneSetValue",
         [p] {
             char value[256];
             return OrvaneSetValue(p, "IRange2", "RangeMaxFreq", "2e5") == 0 &&
                    OrvaneValue(p, "IRange2", "RangeMaxFreq", "", value) == 0 &&
                    std::string(value) == "2e5";
         }},
        {"OrvaneSetValue, a new file",
         [&data] {
             return OrvaneSetValue(data.File("new.ini").c_str(), "S", "K", "v") == 0 &&
                    TempDir::Read(data.File("new.ini")) == "[S]\r\nK=v\r\n";
         }},
        {"ReadOrvaneDirectory",
         [] {
             static char entries[4][261];
             char* list = &entries[0][0];
             int32_t count = 4; // the capacity
             return ReadOrvaneDirectory("", "", &list, 261, &count) == 0 && count == 1;
         }},
        {"OrvanePath",
         [] {
             char found[261];
             return OrvanePath(12, found) == 0 &&
                    std::string(found).find("NRX7070 QX1.ini") != std::string::npos;
         }},
        {"lsprintf",
         [] {
             char out[256];
             return lsprintf(out, "%-8s|%+05d|%#x|%.3f|%e|%g", "ab", -42, 255, 1.5, 1e300,
                             2.5e-300) > 0;
         }},
        {"lsscanf",
         [] {
             int32_t a = 0;
             double d = 0;
             char s[16];
             return lsscanf("12 3.5e200 abc", "%d %lf %s", &a, &d, s) == 3 && a == 12;
         }},
        {"latof, latoi, latol",
         [] { return latof("1.5e-300", 1) > 0 && latoi("-7") == -7 && latol("99") == 99; }},
        {"lstrlower, lstrncpyt",
         [] {
             char text[] = "MiXeD";
             char out[8];
             return std::string(lstrlower(text)) == "mixed" &&
                    std::string(lstrncpyt(out, "abcdefghij", 7)) == "abcdefg";
         }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(OnSmallStack(c.call)) << c.name;
    unsetenv("PROGRAMDATA");
}

} // namespace

#endif
