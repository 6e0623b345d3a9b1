// What every test file parses: the common standard headers and GoogleTest.
#pragma once

#include "common.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
