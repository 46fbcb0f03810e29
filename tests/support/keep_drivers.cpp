// Keeps shared libraries (Mesa's driver above all) loaded until exit, so that the leak checker
// can still symbolise and suppress their own allocations.
extern "C" int dlclose(void*) {
    return 0;
}
