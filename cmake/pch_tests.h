#pragma once
// The test executables add the test framework.
#include "pch_common.h"
#include <gtest/gtest.h>
#include <gmock/gmock.h>
