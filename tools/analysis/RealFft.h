#pragma once

#include <fftw3.h>

#include <cstddef>
#include <vector>

namespace zarvo::analysis {

// A real-input FFT of one size through FFTW; planning takes a process-wide lock (FFTW's
// planner is not thread-safe), running the plan does not.
class RealFft {
public:
    explicit RealFft(int size);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    int size() const { return size_; }
    double* input() { return in_; }
    void run() { fftw_execute(plan_); }
    double power(size_t bin) const { return out_[bin][0] * out_[bin][0] + out_[bin][1] * out_[bin][1]; }

    // This thread's transform of `size`, kept for its next call.
    static RealFft& forThread(int size);

private:
    int size_;
    double* in_ = nullptr;
    fftw_complex* out_ = nullptr;
    fftw_plan plan_ = nullptr;
};

// The periodic Hann window of `size` samples.
std::vector<double> hannWindow(int size);

} // namespace zarvo::analysis
