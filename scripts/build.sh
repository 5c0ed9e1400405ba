#!/usr/bin/env bash
# Installs the Debian packages the build needs and builds Vantrel into build/, ready for
# cmake --install or cpack.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build_vantrel
