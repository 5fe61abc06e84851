// Filled in by the card library work.
