CREATE TYPE pair_x AS (a DECIMAL(10, 2), b TEXT COLLATE de_ci);
CREATE TYPE mood_x AS ENUM ('ok', calm)
