#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    setenv("BD_SOURCE_DIR", BD_SOURCE_DIR_DEFAULT, 0);
    setenv("BD_BINARY_DIR", BD_BINARY_DIR_DEFAULT, 0);
    return RUN_ALL_TESTS();
}
