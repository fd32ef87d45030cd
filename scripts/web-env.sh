#!/usr/bin/env bash
# Environment for Emscripten, sourced by the web scripts: Debian's node
# modules for the JavaScript tools.
# Usage: source scripts/web-env.sh OUT_DIR
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs:/usr/lib/nodejs"
