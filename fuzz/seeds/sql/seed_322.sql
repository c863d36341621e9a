SELECT /* inline */ amount -- trailing
FROM orders