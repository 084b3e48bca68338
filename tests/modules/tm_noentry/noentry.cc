// A module without an entry point: the host refuses it.
extern "C" int tmNoEntryValue() { return 1; }
