#pragma once
// A test CA and server certificates made with the openssl command, for the
// cloud tests' HTTPS peers: "local" names 127.0.0.1, "other" only
// other.test (a wrong name for 127.0.0.1).

#include "testsupport/test_certificates.h"

namespace cloud_test {

// The CA, "local" (127.0.0.1) and "other" (other.test) of the cloud tests'
// HTTPS peers.
using Certificates = testsupport::TestCertificates;

}  // namespace cloud_test
