// Tests of the table layout.

#include "layout/tables/TableLayout.h"

#include <gtest/gtest.h>
