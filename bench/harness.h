// The timing harness of the benchmark hosts, the same source on every target, so that the Linux
// library and the Windows DLL under Wine are measured by one method. A case is a function that
// runs a timed loop; the runner (harness.cpp) calibrates each case once to a number of
// iterations, then takes samples of all cases in turns, so that a change of the machine's load
// falls on ours and the peers alike, and reports the median sample.
#ifndef ORVANE_BENCH_HARNESS_H
#define ORVANE_BENCH_HARNESS_H

#include <chrono>
#include <cstdint>

namespace bench {

using Clock = std::chrono::steady_clock;

// The compiler must compute value, as if something outside the program read it.
template <typename T> inline void Keep(const T& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

// The compiler must complete every store before this point.
inline void Clobber() {
    asm volatile("" : : : "memory");
}

// One sample: `for (auto _ : loop) { body }` runs the body Iterations() times; the clock runs
// from the start of the loop to its end, so that set-up before the loop is not timed.
class Loop {
public:
    struct [[maybe_unused]] Tick {};
    class Iterator {
    public:
        Iterator(Loop* loop, uint64_t left) : loop_(loop), left_(left) {}
        bool operator!=(const Iterator&) {
            if (left_ != 0)
                return true;
            loop_->stop_ = Clock::now();
            return false;
        }
        void operator++() { --left_; }
        Tick operator*() const { return {}; }

    private:
        Loop* loop_;
        uint64_t left_;
    };

    explicit Loop(uint64_t iterations) : iterations_(iterations) {}
    // begin() and end(), as range-for calls them.
    Iterator begin() { // NOLINT(readability-identifier-naming)
        start_ = Clock::now();
        return {this, iterations_};
    }
    Iterator end() { return {this, 0}; } // NOLINT(readability-identifier-naming)

    uint64_t Iterations() const { return iterations_; }
    // Nanoseconds from the start of the loop to its end.
    double Nanoseconds() const {
        return std::chrono::duration<double, std::nano>(stop_ - start_).count();
    }

private:
    uint64_t iterations_;
    Clock::time_point start_{}, stop_{};
};

using Body = void (*)(Loop&);

// Adds a case named "workload/implementation" to the runner; returns true, for a static
// initialiser (BENCH_CASE).
bool Add(const char* name, Body body);

// Parses the options, runs the cases and prints the report; the host's main.
int Main(int argc, char** argv);

} // namespace bench

#define BENCH_PASTE(a, b) a##b
#define BENCH_JOIN(a, b) BENCH_PASTE(a, b)
// Registers a case at start-up: BENCH_CASE("int_d/orvane", [](bench::Loop& loop) { ... });
#define BENCH_CASE(name, ...)                                                                      \
    [[maybe_unused]] static const bool BENCH_JOIN(benchCase, __COUNTER__) =                        \
        ::bench::Add(name, __VA_ARGS__)

#endif
