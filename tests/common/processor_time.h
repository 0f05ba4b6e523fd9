#pragma once
// Timing for the benchmarks that set pelto beside bare Qt in the same run.
#include <QList>

#include <algorithm>
#include <ctime>
#include <functional>

inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Processor time in milliseconds, not wall time: waiting for the screen
// costs nothing, and other programs on the machine are not counted.
inline double timed(const std::function<void()>& work)
{
    const std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}
