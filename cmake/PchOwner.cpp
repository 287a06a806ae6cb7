// The target that owns a shared precompiled header needs a source of its own; this one is empty.
