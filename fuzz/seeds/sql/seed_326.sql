SELECT a -- c1
, /* c2 */ b FROM /* c3 */ t /* c4 */ WHERE /* c5 */ x = 1 -- c6
GROUP /* c7 */ BY a ORDER BY /* c8 */ a; -- c9