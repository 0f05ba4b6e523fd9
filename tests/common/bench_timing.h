#pragma once
#include <QList>

#include <algorithm>
#include <ctime>
#include <functional>

// For the benchmarks: the middle one of a round's times, 0 for none.
inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Processor time in milliseconds, not wall time: waiting for the screen
// costs nothing, and other programs on the machine are not counted.
inline double timed(const std::function<void()>& work)
{
    const std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}
