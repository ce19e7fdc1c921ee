// The library that carries the program's collections and pictures as
// resources; its code is only this marker, the data comes from rcc.
extern const char QuillonEmbeddedMarker[] = "Quillon embedded content";
