// What the screen tests parse: the screens' header and GoogleTest. QtTest
// defines a macro of its own per folder, so it stays out.
#pragma once

#include "qt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
