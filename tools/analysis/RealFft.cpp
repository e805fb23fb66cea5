/*
 * Wraps an FFTW plan with its own buffers and keeps one per size and thread, so that repeated
 * calls skip planning and threads never share buffers.
 */
#include "tools/analysis/RealFft.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

namespace zarvo::analysis {

namespace {

std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

RealFft::RealFft(int size) : size_(size)
{
    in_ = fftw_alloc_real(static_cast<size_t>(size));
    out_ = fftw_alloc_complex(static_cast<size_t>(size / 2 + 1));
    const std::lock_guard<std::mutex> guard(plannerLock());
    plan_ = fftw_plan_dft_r2c_1d(size, in_, out_, FFTW_ESTIMATE);
}

RealFft::~RealFft()
{
    {
        // Destroying a plan needs the planner's lock too: a thread that ends may do so while
        // another is planning.
        const std::lock_guard<std::mutex> guard(plannerLock());
        fftw_destroy_plan(plan_);
    }
    fftw_free(in_);
    fftw_free(out_);
}

RealFft& RealFft::forThread(int size)
{
    // Held by pointer, so references handed out earlier stay valid when the vector grows.
    thread_local std::vector<std::unique_ptr<RealFft>> kept;
    for (auto& fft : kept)
        if (fft->size() == size)
            return *fft;
    return *kept.emplace_back(std::make_unique<RealFft>(size));
}

std::vector<double> hannWindow(int size)
{
    std::vector<double> window(static_cast<size_t>(size));
    for (size_t i = 0; i < window.size(); ++i)
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / size);
    return window;
}

} // namespace zarvo::analysis
