// bench-steps STEP [NAME=VALUE...]: runs one of the benchmark's steps (the test of that name)
// with those options; its exit code is 1 when a wait ran out or a check failed.
#include "BenchStep.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-steps STEP [NAME=VALUE...]\n");
        return 2;
    }
    bench::SetOptions(std::vector<std::string>(argv + 2, argv + argc));
    testing::GTEST_FLAG(filter) = std::string("*.") + argv[1];
    const int status = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->test_to_run_count() != 1) {
        std::fprintf(stderr, "bench-steps: no step %s\n", argv[1]);
        return 2;
    }
    return status;
}
