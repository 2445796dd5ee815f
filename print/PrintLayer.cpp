// The page composition engine, the preview and the print options live in this layer.
namespace print {}
