ALTER TYPE parcel_state ADD VALUE IF NOT EXISTS 'lost' BEFORE 'delivered'; ALTER TYPE parcel_state RENAME VALUE 'held' TO 'on_hold'
