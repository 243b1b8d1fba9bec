-- Score posts of players spread over the 100,000 seeded ones, each with a new score.
local counter = 0
request = function()
  counter = counter + 1
  local id = math.random(0, 99999)
  local body = "table=useKarvolin&idUser=bench-" .. id .. "&name=Player%20" .. id ..
    "&avatar=Null&score=" .. math.random(0, 1000000) .. "&country=VN&win=" .. (counter % 2) .. "&lose=0&fail=0"
  return wrk.format("POST", "/PostScoreKV.php", {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
