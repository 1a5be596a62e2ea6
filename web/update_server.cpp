/*
 * Turns the UPDATE_SERVER build macro into one string other files can link to.
 */
#include "update_server.h"

const char kUpdateServer[] = UPDATE_SERVER;
