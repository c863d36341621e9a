SELECT site.levels[2].depth, lookup_row(sku).price, (pair).f, bins[lo:hi:step], doc:a.b[0]:c FROM wells
