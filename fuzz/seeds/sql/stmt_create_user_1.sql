CREATE OR REPLACE USER IF NOT EXISTS u_x LOGIN_NAME = 'ux' OPTS = (k1 = 'a' k2 = 3), NETS = ('n1', 'n2') WITH TAG (team = 'core', tier = 2)
