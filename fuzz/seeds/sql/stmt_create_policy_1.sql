CREATE POLICY pol_amt ON shop.ledger AS RESTRICTIVE FOR UPDATE TO clerk, 'auditor' USING (amt < 100) WITH CHECK (amt > 0)
