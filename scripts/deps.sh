#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when missing.
set -euo pipefail
need=()
# The drawing file (RapidJSON), the command line (CLI11), the terminal (libedit), the
# fuzzers (clang with libFuzzer), the kit (pkg-config), the Python test tools, the digests of
# cadbatch's fingerprint (libcrypto of libssl-dev), the browser that tests the HTML report
# (chromium through selenium), GNU parallel for the shard test, help2man for the
# manual pages and doxygen for the interface reference.
for pkg in g++ cmake ninja-build make libgtest-dev libgmock-dev libbenchmark-dev python3 binutils \
           rapidjson-dev libcli11-dev libedit-dev clang libclang-rt-14-dev pkg-config \
           python3-pexpect python3-jsonschema libssl-dev chromium chromium-driver python3-selenium \
           parallel help2man doxygen; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || need+=("$pkg")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
