SELECT id
FROM orders
WHERE amount > > 5