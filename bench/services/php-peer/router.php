<?php
// Routes of the built-in server: the two score paths, POST only; everything else is not found.
$path = parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH);
if (in_array($path, ['/PostScoreKV.php', '/GetScoreKV.php'], true) && $_SERVER['REQUEST_METHOD'] === 'POST') {
    require __DIR__ . $path;
    return true;
}
http_response_code(404);
header('Content-Type: text/plain; charset=utf-8');
echo 'not found';
return true;
