// Linked into the widget test programs. Qt and fontconfig keep process-wide objects they never
// free (input devices, font caches, the QApplication made once per program); leaks found inside
// their libraries are theirs, and every other leak is still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6Core.so\n"
           "leak:libQt6Gui.so\n"
           "leak:libQt6Widgets.so\n"
           "leak:libfontconfig.so\n";
}
