#!/bin/sh
# The user's web browser in the end-to-end tests (Wine's "Browsers"
# setting): it only notes each address it is asked to open.
printf '%s\n' "$*" >>"$UPDATE_SERVER_DIR/browser.log"
