// The runner of the timing harness: calibration, samples in turns, medians, the report.
#include "bench/harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "bench/c_runtime.h"
#include "bench/inputs.h"

namespace bench {
namespace {

// Add fills in the name and body; Main sets iterations by calibration and then appends one sample
// per round.
struct Case {
    const char* name;
    Body body;
    uint64_t iterations = 0;
    std::vector<double> samples; // nanoseconds per iteration
};

// Static initialisers in several source files call Add in an order the language does not fix
// between files. A local static is built on the first call, so the vector exists whichever file
// comes first.
std::vector<Case>& Cases() {
    static std::vector<Case> cases;
    return cases;
}

struct Options {
    double minTime = 0.1; // seconds per sample
    int repetitions = 5;
    // Matches any one character, so by default every named case is selected.
    std::string filter = ".";
    bool json = false;
    bool list = false;
};

// The value of "--name=value" when arg is that option, else nullptr.
const char* OptionValue(const char* arg, const char* name) {
    const size_t length = std::strlen(name);
    // A match of length characters means arg[length] is at worst the terminator, so reading it is
    // in bounds. "--min-time=2" gives "2", while "--min-time" alone gives nullptr and ends up as
    // an unknown option.
    return std::strncmp(arg, name, length) == 0 && arg[length] == '=' ? arg + length + 1 : nullptr;
}

// Does not return, so callers go on as if their input were valid. Exit status 2 marks a usage
// error, apart from the 1 of a failed run.
[[noreturn]] void Usage(const char* problem) {
    std::fprintf(stderr,
                 "orvane_bench: %s\n"
                 "usage: orvane_bench [--min-time=SECONDS] [--repetitions=N] [--filter=REGEX]\n"
                 "                    [--format=console|json] [--list]\n",
                 problem);
    std::exit(2);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = nullptr;
        char* end = nullptr;
        if ((value = OptionValue(arg, "--min-time"))) {
            options.minTime = std::strtod(value, &end);
            // An empty value parses as 0 and fails the range test. The test is written as a
            // negated "in range" so that nan, which strtod accepts, is refused too.
            if (*end != '\0' || !(options.minTime > 0 && options.minTime <= 60))
                Usage("--min-time wants a number of seconds above 0, at most 60");
        } else if ((value = OptionValue(arg, "--repetitions"))) {
            // Out-of-range text makes strtol return the nearest limit of long, which the check
            // refuses, so the cast to int below cannot lose anything.
            const long n = std::strtol(value, &end, 10);
            if (*end != '\0' || n < 1 || n > 1000)
                Usage("--repetitions wants a count from 1 to 1000");
            options.repetitions = static_cast<int>(n);
        } else if ((value = OptionValue(arg, "--filter"))) {
            options.filter = value;
        } else if ((value = OptionValue(arg, "--format"))) {
            if (std::strcmp(value, "json") != 0 && std::strcmp(value, "console") != 0)
                Usage("--format is console or json");
            options.json = std::strcmp(value, "json") == 0;
        } else if (std::strcmp(arg, "--list") == 0) {
            options.list = true;
        } else {
            Usage((std::string("unknown option ") + arg).c_str());
        }
    }
    return options;
}

// The body must run its loop to the end: the stop time is taken only when the iterator runs out,
// so a break would leave it unset.
double RunOnce(Body body, uint64_t iterations) {
    Loop loop(iterations);
    body(loop);
    return loop.Nanoseconds();
}

// The number of iterations that take about targetNs: grown from one until a run takes at least
// half of it (the growing runs warm the caches and the branch predictor as well).
uint64_t Calibrate(Body body, double targetNs) {
    constexpr uint64_t kMaxIterations = uint64_t{1} << 40;
    uint64_t n = 1;
    for (;;) {
        const double ns = RunOnce(body, n);
        // Scales the last run to the target. With a target of 1e8 ns, 1000 iterations in 6e7 ns
        // give 1666. The inner max avoids dividing by zero when the cap ended the growth; the
        // outer one keeps a body slower than the target at one iteration.
        if (ns >= targetNs / 2 || n >= kMaxIterations)
            return std::max<uint64_t>(
                1, static_cast<uint64_t>(static_cast<double>(n) * targetNs / std::max(ns, 1.0)));
        // Below the clock's resolution the time says nothing: grow by the most.
        const double grow = ns > 0 ? targetNs / ns * 1.2 : 100;
        n = static_cast<uint64_t>(static_cast<double>(n) * std::clamp(grow, 2.0, 100.0));
    }
}

// Takes a copy, so the samples keep their order for the report. It must not be empty, which the
// minimum of one repetition ensures. An even count averages the middle two: 1, 2, 3, 4 gives 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Text for a JSON string: the few characters that need it escaped.
std::string JsonText(const char* text) {
    std::string out;
    for (; *text; ++text) {
        if (*text == '"' || *text == '\\')
            out += '\\';
        // Control characters become spaces. The cast matters where char is signed: bytes from 0x80
        // up would otherwise be negative and be blanked as well.
        out += static_cast<unsigned char>(*text) < 0x20 ? ' ' : *text;
    }
    return out;
}

// The digest is written as a string, since many JSON readers hold numbers as doubles and would
// round 64 bits. Computing it builds every input set, even in a filtered run, but only after the
// timing is done.
void PrintJson(const std::vector<Case*>& selected, const Options& options) {
    std::printf("{\n \"context\": {\n  \"target\": \"%s\",\n  \"compiler\": \"%s\",\n"
                "  \"c_runtime\": \"%s\",\n  \"inputs\": \"%016llx\",\n  \"min_time\": %g,\n"
                "  \"repetitions\": %d\n },\n \"benchmarks\": [",
                JsonText(TargetName()).c_str(), JsonText(__VERSION__).c_str(),
                JsonText(CRuntime().name).c_str(), static_cast<unsigned long long>(InputsDigest()),
                options.minTime, options.repetitions);
    // Becomes ",\n" after the first case, so no comma trails the last one, which JSON forbids.
    const char* separator = "\n";
    for (const Case* c : selected) {
        std::printf("%s  {\"name\": \"%s\", \"iterations\": %llu, \"median_ns\": %.6g, "
                    "\"min_ns\": %.6g, \"samples_ns\": [",
                    separator, JsonText(c->name).c_str(),
                    static_cast<unsigned long long>(c->iterations), Median(c->samples),
                    *std::min_element(c->samples.begin(), c->samples.end()));
        for (size_t i = 0; i < c->samples.size(); ++i)
            std::printf("%s%.6g", i ? ", " : "", c->samples[i]);
        std::printf("]}");
        separator = ",\n";
    }
    std::printf("\n ]\n}\n");
}

void PrintConsole(const std::vector<Case*>& selected) {
    std::printf("%s, %s, C runtime %s, inputs %016llx\n%-44s %14s %14s %14s\n", TargetName(),
                __VERSION__, CRuntime().name, static_cast<unsigned long long>(InputsDigest()),
                "case", "iterations", "median ns", "min ns");
    for (const Case* c : selected)
        std::printf("%-44s %14llu %14.1f %14.1f\n", c->name,
                    static_cast<unsigned long long>(c->iterations), Median(c->samples),
                    *std::min_element(c->samples.begin(), c->samples.end()));
}

} // namespace

// Keeps the pointer and not a copy, so name must last as long as the program, as a string literal
// does.
bool Add(const char* name, Body body) {
    Cases().push_back(Case{name, body, 0, {}});
    return true;
}

int Main(int argc, char** argv) {
    const Options options = Parse(argc, argv);
    std::regex filter;
    try {
        filter = std::regex(options.filter);
    } catch (const std::regex_error&) {
        Usage(("--filter is not a regular expression: " + options.filter).c_str());
    }
    std::vector<Case*> selected;
    // The search matches anywhere in the name: "fmt" picks that peer in every workload, "^int_d/"
    // one workload with all its peers. The pointers stay valid only while nothing is added to
    // Cases().
    for (Case& c : Cases())
        if (std::regex_search(c.name, filter))
            selected.push_back(&c);
    if (selected.empty())
        Usage(("no case matches --filter=" + options.filter).c_str());
    // Comes after the filter and before calibration, so it shows what a run would measure without
    // timing anything.
    if (options.list) {
        for (const Case* c : selected)
            std::printf("%s\n", c->name);
        return 0;
    }
    // All cases are calibrated before the first sample, and their counts then stay fixed, so each
    // case's samples cover equal work. A run takes roughly cases times repetitions times minTime,
    // plus calibration.
    const double targetNs = options.minTime * 1e9;
    for (Case* c : selected)
        c->iterations = Calibrate(c->body, targetNs);
    // One sample of every case per round, so that the samples of one round share the load.
    for (int round = 0; round < options.repetitions; ++round)
        for (Case* c : selected)
            c->samples.push_back(RunOnce(c->body, c->iterations) /
                                 static_cast<double>(c->iterations));
    if (options.json)
        PrintJson(selected, options);
    else
        PrintConsole(selected);
    // Output is buffered, so a full disk may show only at this flush; the exit status then reports
    // it.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace bench
