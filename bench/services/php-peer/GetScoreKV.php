<?php
// The world list: every record by best score, higher first, equal scores in the order reached.
require __DIR__ . '/peer.php';

if (!peer_table()) return;
$text = peer_field('limit');
if ($text === null) return;
if (!preg_match('/^[0-9]{1,7}$/', $text) || (int)$text < 1 || (int)$text > 1000000) {
    peer_refuse('limit must be a whole number from 1 to 1000000');
    return;
}
$statement = peer_db()->prepare('SELECT name, avatar, score FROM scores WHERE tbl = :tbl'
                                . ' ORDER BY score DESC, best_seq LIMIT :rows');
$statement->bindValue(':tbl', PEER_TABLE);
$statement->bindValue(':rows', min((int)$text, PEER_MAX_ROWS), PDO::PARAM_INT);
$statement->execute();
$rows = [];
foreach ($statement->fetchAll(PDO::FETCH_NUM) as [$name, $avatar, $score]) $rows[] = "$name;$avatar;$score";
peer_answer(200, $rows ? implode("\n", $rows) : 'null');
