// A loadable module without the entry points of a control module.
extern "C" [[gnu::visibility("default")]] int KivNotAControl() { return 1; }
