#!/usr/bin/env bash
# Environment for Emscripten, sourced by the web scripts: its JavaScript
# optimizer loads acorn from Debian's node modules, which node does not search.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
