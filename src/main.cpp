/*
 * Program entry: it hands control to quorvane::run and returns 0 when run returns.
 */
#include "src/run.hpp"

int main() { quorvane::run(); }
