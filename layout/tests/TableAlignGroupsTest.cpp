// Tests of group alignment.

#include <gtest/gtest.h>
