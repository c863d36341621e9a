DENY DELETE ON inventory TO clerk
