// A library that tm_needslib needs and that the loader never finds.
int tmAbsentValue() { return 42; }
