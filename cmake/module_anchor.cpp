// The module library itself has no code of its own: frame/ and books/ supply it.
