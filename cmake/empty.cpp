// A layer with no sources yet still builds a library.
