<?php
// One record per (table, idUser): best score, latest name, avatar and country, summed counts.
require __DIR__ . '/peer.php';

if (!peer_table()) return;
$id = peer_field('idUser');
if ($id === null) return;
if (!preg_match('/^[A-Za-z0-9_.:-]{1,64}$/', $id)) { peer_refuse('idUser must be 1 to 64 letters, digits or -_.:'); return; }
$name = peer_field('name');
if ($name === null) return;
if (!peer_valid_name($name)) { peer_refuse('bad name'); return; }
$avatar = peer_field('avatar');
if ($avatar === null) return;
if (!peer_valid_avatar($avatar)) { peer_refuse('bad avatar'); return; }
$score = peer_number('score', 2000000000);
if ($score === null) return;
$country = peer_field('country');
if ($country === null) return;
if ($country !== 'Null') {
    if (!preg_match('/^[A-Za-z]{2}$/', $country)) { peer_refuse('country must be a two-letter code or "Null"'); return; }
    $country = strtoupper($country);
}
$counts = [];
foreach (['win', 'lose', 'fail'] as $field) {
    $counts[$field] = peer_number($field, 100000);
    if ($counts[$field] === null) return;
}

// Equal scores rank in the order they were reached: microseconds of the clock order them.
$seq = (int)(microtime(true) * 1000000);
$statement = peer_db()->prepare(
    'INSERT INTO scores (tbl, id_user, name, avatar, score, country, win, lose, fail, best_seq)'
    . ' VALUES (:tbl, :id, :name, :avatar, :score, :country, :win, :lose, :fail, :seq)'
    . ' ON CONFLICT (tbl, id_user) DO UPDATE SET name = excluded.name, avatar = excluded.avatar,'
    . ' country = excluded.country, win = scores.win + excluded.win, lose = scores.lose + excluded.lose,'
    . ' fail = scores.fail + excluded.fail,'
    . ' best_seq = CASE WHEN excluded.score > scores.score THEN excluded.best_seq ELSE scores.best_seq END,'
    . ' score = CASE WHEN excluded.score > scores.score THEN excluded.score ELSE scores.score END');
$statement->execute([':tbl' => PEER_TABLE, ':id' => $id, ':name' => $name, ':avatar' => $avatar, ':score' => $score,
                     ':country' => $country, ':win' => $counts['win'], ':lose' => $counts['lose'],
                     ':fail' => $counts['fail'], ':seq' => $seq]);
peer_answer(200, 'Done');
