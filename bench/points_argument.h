#pragma once

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

// The number of points a bench tool is given as its one argument (at least 1); otherwise a usage
// line on stderr and nullopt.
inline std::optional<double> PointsArgument(int argc, char* argv[]) {
    double points = 0;
    if (argc != 2 ||
        std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), points).ec != std::errc{} ||
        !(points >= 1)) {
        std::fprintf(stderr, "usage: %s POINTS\n", argv[0]);
        return std::nullopt;
    }
    return points;
}
