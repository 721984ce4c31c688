// Precompiled once per test program (cmake/ProjectHelpers.cmake): the test
// framework and the headers most tests include. Each source still includes
// what it uses.
#pragma once

#include "Library.h"

#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
