// The tests of what the desktop services do (HTTP through libcurl, notifications through
// libnotify) skip in a build without them (-DMOSSGLEN_DESKTOP_SERVICES=OFF), whose clients answer
// "not sent" and "not supported" instead (tests/test_web_requests.cpp tests those answers).
#pragma once
#include <gtest/gtest.h>

#define MG_NEEDS_DESKTOP_SERVICES() \
  if (!MG_DESKTOP_SERVICES) GTEST_SKIP() << "this build has no desktop services (libcurl, libnotify)"
