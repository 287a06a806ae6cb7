// The program that owns the test programs' shared precompiled header: built, never run.
int main() { return 0; }
